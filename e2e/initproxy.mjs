// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTP proxy for a browser whose driver cannot run scripts before a page's own (classic WebDriver):
// it puts the page's init scripts at the start of every HTML document it passes on. A page's
// Content-Security-Policy gets a nonce for that one script, so its own rules still hold for the rest.
import { randomBytes } from 'node:crypto';
import http from 'node:http';

// Records what the console would show, for a driver that cannot read the console itself.
const problemRecorder = `(() => {
  const problems = (window.__quilloryProblems = []);
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = function (...args) {
      problems.push('console ' + (level === 'warn' ? 'warning' : 'error') + ': ' + args.join(' '));
      return original.apply(this, args);
    };
  }
  addEventListener('error', (event) => {
    if (event.target === window) problems.push('page error: ' + event.message);
  }, true);
  addEventListener('unhandledrejection', (event) => problems.push('page error: ' + event.reason));
  document.addEventListener('securitypolicyviolation', (event) =>
    problems.push('console error: Content-Security-Policy refused ' + (event.blockedURI || 'inline') +
      ' (' + event.effectiveDirective + ')'));
})();`;

function withNonce(directive, nonce) {
  const [name, ...sources] = directive.trim().split(/\s+/);
  if (sources.includes("'unsafe-inline'") && !sources.some((s) => s.startsWith("'nonce-") || s.startsWith("'sha"))) {
    return directive;
  }
  return [name, ...sources.filter((source) => source !== "'none'"), `'nonce-${nonce}'`].join(' ');
}

// The policy with the nonce allowed where scripts are checked: script-src, else default-src.
export function policyWithNonce(policy, nonce) {
  return policy
    .split(',')
    .map((single) => {
      const directives = single.split(';').filter((d) => d.trim());
      const named = (name) => directives.findIndex((d) => d.trim().split(/\s+/)[0].toLowerCase() === name);
      for (const name of ['script-src', 'script-src-elem']) {
        const index = named(name);
        if (index >= 0) {
          directives[index] = withNonce(directives[index], nonce);
        }
      }
      if (named('script-src') < 0 && named('script-src-elem') < 0) {
        const fallback = named('default-src');
        if (fallback >= 0) {
          const sources = directives[fallback].trim().split(/\s+/).slice(1);
          directives.push(withNonce(['script-src', ...sources].join(' '), nonce));
        }
      }
      return directives.join(';');
    })
    .join(',');
}

// The document with the script first, after a doctype, so the page stays in standards mode.
// The page's bytes stay as they are (latin1 keeps each byte); the script goes in as ASCII.
export function withScript(html, script, nonce) {
  const ascii = script
    .replace(/<\/script/gi, '<\\/script')
    .replace(/[^\x00-\x7f]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  const tag = `<script nonce="${nonce}">${ascii}\ndocument.currentScript.remove();</script>`;
  const doctype = /^\s*<!doctype[^>]*>/i.exec(html);
  return doctype ? doctype[0] + tag + html.slice(doctype[0].length) : tag + html;
}

export class InitScriptProxy {
  #server = null;
  scripts = [problemRecorder];

  async start() {
    this.#server = http.createServer((request, response) => this.#forward(request, response));
    await new Promise((resolve, reject) => {
      this.#server.once('error', reject);
      this.#server.listen(0, '127.0.0.1', resolve);
    });
    this.address = `127.0.0.1:${this.#server.address().port}`;
    return this;
  }

  async stop() {
    this.#server.closeAllConnections();
    await new Promise((resolve) => this.#server.close(resolve));
  }

  #forward(request, response) {
    let target;
    try {
      target = new URL(request.url);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const headers = { ...request.headers };
    delete headers['accept-encoding'];
    delete headers['proxy-connection'];
    const upstream = http.request(target, { method: request.method, headers }, (reply) => {
      const type = String(reply.headers['content-type'] || '');
      if (!type.startsWith('text/html')) {
        response.writeHead(reply.statusCode, reply.headers);
        reply.pipe(response);
        return;
      }
      const chunks = [];
      reply.on('data', (chunk) => chunks.push(chunk));
      reply.on('end', () => this.#sendPage(response, reply, Buffer.concat(chunks).toString('latin1')));
    });
    upstream.on('error', (error) => {
      response.writeHead(502, { 'Content-Type': 'text/plain' }).end(String(error));
    });
    request.pipe(upstream);
  }

  #sendPage(response, reply, html) {
    const nonce = randomBytes(12).toString('base64');
    const headers = { ...reply.headers };
    for (const name of ['content-security-policy', 'content-security-policy-report-only']) {
      if (headers[name]) {
        headers[name] = policyWithNonce(String(headers[name]), nonce);
      }
    }
    const body = Buffer.from(withScript(html, this.scripts.join('\n;\n'), nonce), 'latin1');
    delete headers['transfer-encoding'];
    headers['content-length'] = String(body.length);
    response.writeHead(reply.statusCode, headers);
    response.end(body);
  }
}
