/* Quillory popup: shows a picture with link areas above the page that loads this script. */
(function () {
  'use strict';

  // Filled in by Quillory when it writes the design out.
  const popupName = "KV_4711";
  const imageFile = "KV_4711.png";
  const transparentFile = "KV_4711.gif";
  const imageWidth = 600;
  const imageHeight = 400;
  const mapHtml = "<map name='KV'><area shape='rect' coords='10,250,130,290' href=javascript:void(0); onClick='Hide();'><area shape='rect' target=_blank coords='150,250,380,290' alt='See the &#171;sale&#187; &amp; more' href='https://example.com/caf&#233;?a=1&amp;b=&quot;2&quot;#top' onClick='Hide();'><area shape='rect' coords='400,250,590,290' href='mailto:sales@example.com?subject=Spring' onClick='Hide();'></map>";
  const closeAfterEnabled = true;
  const closeAfterMs = 15000;
  const repeatEnabled = true;
  const repeatIntervalMs = 600000;
  const alignment = "right".trim().toLowerCase();
  const offsetX = 20;
  const offsetY = 30;
  const closeButtonShown = true;
  const backdropShown = true;
  const showTrigger = "after-delay";
  const showDelayMs = 3000;
  const showScrollPercent = 50;
  // The message of the popup, which is painted into its picture, for those who cannot see it.
  const description = "Spring sale: \u002220 %\u0022 off \u003cb\u003eeverything\u003c/b\u003e \u2013 caf\u00e9";

  const popupId = popupName + '-popup';
