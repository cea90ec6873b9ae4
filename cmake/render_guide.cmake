# cmake -DCMARK=... -DINPUT=guide.md -DOUTPUT=guide.html -DTITLE=... -P render_guide.cmake
# The operators' guide as one HTML page: CommonMark with GitHub's tables (cmark-gfm), in a page
# that names its encoding and language.
execute_process(COMMAND ${CMARK} --extension table --to html ${INPUT}
  OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${INPUT}")
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"ru\">
<head>
<meta charset=\"utf-8\">
<title>${TITLE}</title>
<style>
body { max-width: 52em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.4; }
img { max-width: 100%; }
table { border-collapse: collapse; }
td, th { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
</style>
</head>
<body>
${body}</body>
</html>
")
