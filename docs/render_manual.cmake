# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCMARK=... -DINPUT=manual.md -DOUTPUT=manual.html -P render_manual.cmake
# cmark-gfm turns the Markdown into the page's body, tables included; the page around it is ours.
execute_process(COMMAND ${CMARK} --extension table --to html ${INPUT} OUTPUT_VARIABLE body RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmark-gfm could not render ${INPUT}")
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Quillory Help</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 46em; margin: 2em auto; padding: 0 1em; color: #1c2230; }
h1, h2, h3 { color: #223e78; }
code, pre { font-family: monospace; background: #eef1f7; }
pre { padding: 0.6em; overflow-x: auto; }
img { max-width: 100%; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8cfdc; padding: 0.2em 0.6em; text-align: left; }
</style>
</head>
<body>
${body}</body>
</html>
")
