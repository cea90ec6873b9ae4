# cmake -DLUPDATE=... -DTS=veskarin_en.ts -DWORK=dir -DSOURCE_DIR=... -DDIRS=a;b -DSTAMP=file
#   -P check_translations.cmake
# Reads the program's texts with lupdate into a copy of TS; fails when any is unfinished, or
# when a text holds a line break, tab, quote, "&" or "<" (lupdate writes an id into an XML
# attribute as it stands, so such an id is lost or breaks the file).
file(MAKE_DIRECTORY ${WORK})
set(copy ${WORK}/veskarin_en.ts)
file(COPY_FILE ${TS} ${copy})
set(dirs)
foreach(dir ${DIRS})
  list(APPEND dirs ${SOURCE_DIR}/${dir})
endforeach()
execute_process(
  COMMAND ${LUPDATE} -silent -locations none -no-obsolete -extensions cpp,h
          -tr-function-alias qtTrId+=Tr,QT_TRID_NOOP+=TrNoop ${dirs} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${err}")
endif()
file(READ ${copy} text)
# (a semicolon would split the list of texts found)
string(REPLACE ";" "," text "${text}")
# Within one message: nothing up to its <translation> begins with "<tr".
string(REGEX MATCHALL "<message id=\"[^\"]*\">([^<]|<[^t]|<t[^r])*<translation type=\"unfinished\""
  unfinished "${text}")
set(missing)
foreach(m ${unfinished})
  string(REGEX REPLACE "^<message id=\"([^\"]*)\".*" "\\1" id "${m}")
  string(APPEND missing "\n  ${id}")
endforeach()
string(REGEX MATCHALL "<message id=\"[^\"]*[\r\t\n][^\"]*\">" broken "${text}")
string(REGEX MATCHALL "<message id=\"[^\n]*[&<][^\n]*\">" broken_characters "${text}")
string(REGEX MATCHALL "<message id=\"[^\"\n]*\"[^\n]*\"[^\n]*\">" broken_quotes "${text}")
list(APPEND broken ${broken_characters} ${broken_quotes})
if(missing OR broken)
  message(FATAL_ERROR "Texts without an English translation in ${TS} "
    "(scripts/translations.sh adds them for translating):${missing}\n${broken}")
endif()
file(TOUCH ${STAMP})
