// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing's upload against libcurl driven directly, both in the same run and in alternating
// order: the three files of a popup (a 20 MB picture, its ~60 KB transparent copy, a ~6 KB script)
// sent to the tests' loopback FTP server in one session (login, three stores, permissions on the
// script). The anchor is libcurl in this process, one easy handle for the whole session: the same
// library and the same protocol steps with nothing of ours around them, and no process start to
// flatter the ratio. The curl tool's run of the same upload is reported too, with its process start
// (a curl run that transfers nothing) taken off.

#include "net/FtpClient.h"
#include "tests/FtpTestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Incompressible, like a photograph's encoded bytes.
QByteArray Noise(qsizetype size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 state = seed;
    for (qsizetype i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data[i] = char(state);
    }
    return data;
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

struct Upload
{
    QString path;
    QString name;
    qint64 size;
};

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// The session as libcurl alone does it: login, each file stored over the one control connection,
// the permissions command after the last.
bool UploadWithLibcurl(int port, const Upload* uploads, int count)
{
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    bool ok = true;
    curl_slist* chmod = curl_slist_append(nullptr, "SITE CHMOD 644 popup.js");
    for (int i = 0; i < count && ok; ++i) {
        QFile file(uploads[i].path);
        if (!file.open(QIODevice::ReadOnly)) {
            ok = false;
            break;
        }
        const QByteArray url =
            QStringLiteral("ftp://127.0.0.1:%1/%2").arg(port).arg(uploads[i].name).toUtf8();
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_USERPWD, "alice:secret");
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadFromFile);
        curl_easy_setopt(handle, CURLOPT_READDATA, &file);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(uploads[i].size));
        curl_easy_setopt(handle, CURLOPT_POSTQUOTE, i == count - 1 ? chmod : nullptr);
        ok = curl_easy_perform(handle) == CURLE_OK;
    }
    curl_slist_free_all(chmod);
    curl_easy_cleanup(handle);
    return ok;
}

void UploadAgainstCurl(benchmark::State& state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("no curl on PATH");
        return;
    }
    FtpTestServer server;
    if (!server.Start()) {
        state.SkipWithError("the test FTP server did not start");
        return;
    }
    QTemporaryDir local;
    const Upload uploads[] = {
        {local.filePath(QStringLiteral("popup.jpg")), QStringLiteral("popup.jpg"), 20 * 1024 * 1024},
        {local.filePath(QStringLiteral("popup_trans.gif")), QStringLiteral("popup_trans.gif"), 61 * 1024},
        {local.filePath(QStringLiteral("popup.js")), QStringLiteral("popup.js"), 6 * 1024},
    };
    quint32 seed = 1;
    for (const Upload& upload : uploads) {
        if (!WriteFile(upload.path, Noise(upload.size, seed++))) {
            state.SkipWithError("cannot write the files to upload");
            return;
        }
    }
    // Credentials in a private file rather than on curl's command line, where any user can read them.
    const QString netrc = local.filePath(QStringLiteral("netrc"));
    if (!WriteFile(netrc, QStringLiteral("machine 127.0.0.1 login alice password secret\n").toUtf8()) ||
        !QFile::setPermissions(netrc, QFile::ReadOwner | QFile::WriteOwner)) {
        state.SkipWithError("cannot write the netrc file");
        return;
    }
    const auto arrived = [&] {
        for (const Upload& upload : uploads) {
            if (QFileInfo(server.Home() + QLatin1Char('/') + upload.name).size() != upload.size)
                return false;
        }
        return true;
    };
    const auto removeUploads = [&] {
        for (const Upload& upload : uploads)
            QFile::remove(server.Home() + QLatin1Char('/') + upload.name);
    };

    // What of curl's time is only its start: a curl run that transfers nothing, the median of a few.
    std::vector<double> starts;
    for (int i = 0; i < 9; ++i) {
        QProcess process;
        const auto start = std::chrono::steady_clock::now();
        process.start(curl, {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                             QStringLiteral("file:///dev/null")});
        process.waitForFinished(10000);
        starts.push_back(Seconds(start));
    }
    std::sort(starts.begin(), starts.end());

    double oursTotal = 0, curlTotal = 0;
    int round = 0;
    const auto ours = [&] {
        removeUploads();
        const auto start = std::chrono::steady_clock::now();
        bool ok;
        {
            FtpClient client;
            ok = client.Open(server.ServerText(), QStringLiteral("alice"), QStringLiteral("secret")) &&
                 client.Store(uploads[0].path, uploads[0].name) &&
                 client.Store(uploads[1].path, uploads[1].name) &&
                 client.Store(uploads[2].path, uploads[2].name, QStringLiteral("644"));
        }
        const double seconds = Seconds(start);
        oursTotal += seconds;
        state.SetIterationTime(seconds);
        return ok && arrived();
    };
    const auto tool = [&] {
        removeUploads();
        QProcess process;
        process.setProgram(curl);
        process.setArguments(
            {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--netrc-file"), netrc,
             QStringLiteral("-T"),
             QStringLiteral("{%1,%2,%3}").arg(uploads[0].path, uploads[1].path, uploads[2].path),
             QStringLiteral("ftp://127.0.0.1:%1/").arg(server.Port())});
        const auto start = std::chrono::steady_clock::now();
        process.start();
        const bool finished = process.waitForFinished(60000);
        curlTotal += Seconds(start);
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
               arrived();
    };
    double libcurlTotal = 0;
    const auto library = [&] {
        removeUploads();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = UploadWithLibcurl(server.Port(), uploads, 3);
        libcurlTotal += Seconds(start);
        return ok && arrived();
    };
    for (auto _ : state) {
        bool oursOk = true, libraryOk = true;
        if (round++ % 2 == 0) {
            oursOk = ours();
            libraryOk = library();
        } else {
            libraryOk = library();
            oursOk = ours();
        }
        const bool toolOk = tool();
        if (!oursOk || !libraryOk || !toolOk) {
            state.SkipWithError(!oursOk      ? "FtpClient did not upload the three files"
                                : !libraryOk ? "libcurl did not upload them"
                                             : "curl did not upload them");
            return;
        }
    }
    using benchmark::Counter;
    const double curlStart = starts[starts.size() / 2];
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = Counter(1000 * oursTotal, Counter::kAvgIterations);
    state.counters["libcurl_ms"] = Counter(1000 * libcurlTotal, Counter::kAvgIterations);
    state.counters["curl_tool_ms"] = Counter(1000 * curlTotal, Counter::kAvgIterations);
    state.counters["curl_start_ms"] = 1000 * curlStart;
    state.counters["times_libcurl"] = oursTotal / libcurlTotal;
    state.counters["times_curl_tool_net_of_start"] = oursTotal / (curlTotal - iterations * curlStart);
}
BENCHMARK(UploadAgainstCurl)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0)->Repetitions(5);

} // namespace
