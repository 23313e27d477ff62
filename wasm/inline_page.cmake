cmake_minimum_required(VERSION 3.25)  # @NAME@ is text, not a variable
# Writes the page: its template with @LIBRARY_STYLE@ and @LIBRARY@ (the
# charting library, uPlot, from npm), @STYLE@, @PAGE@ (the page's scripts,
# its parts before the script that starts it) and @WORKER@ replaced, each
# inlined. Called by the build with SOURCE, PROGRAM, OUTPUT and VERSION.
set(library ${SOURCE}/node_modules/uplot/dist)
if(NOT EXISTS ${library}/uPlot.iife.min.js)
    message(FATAL_ERROR "${library} is missing: bash scripts/ensure-packages.sh wasm")
endif()
file(READ ${SOURCE}/flaron.html page)
file(READ ${SOURCE}/flaron.css style)
file(READ ${library}/uPlot.min.css library_style)
file(READ ${library}/uPlot.iife.min.js library)
# Its licence goes with it, as the licence asks.
file(READ ${SOURCE}/node_modules/uplot/LICENSE licence)
string(REPLACE "*/" "* /" licence "${licence}")
set(library "/* uPlot's licence:\n${licence}*/\n${library}")
set(script "")
foreach(part IN ITEMS table.js charts.js form.js results.js page.js)
    file(READ ${SOURCE}/${part} text)
    string(APPEND script "${text}\n")
endforeach()
file(READ ${PROGRAM} program)
file(READ ${SOURCE}/worker.js worker)
# A closing tag inside a script would end its block early.
foreach(text IN ITEMS program worker library script)
    string(REPLACE "</script" "<\\/script" ${text} "${${text}}")
endforeach()
string(REPLACE "@LIBRARY_STYLE@" "${library_style}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@LIBRARY@" "${library}" page "${page}")
string(REPLACE "@PAGE@" "${script}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@WORKER@" "${program}\n${worker}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
