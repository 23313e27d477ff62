cmake_minimum_required(VERSION 3.25)  # @NAME@ is text, not a variable
# Writes the page: its template with @STYLE@, @PAGE@ and @WORKER@ replaced by
# the style, the page's script and the worker's script (the program, then
# the worker's own part), each inlined. Called by the build with SOURCE,
# PROGRAM, OUTPUT and VERSION.
file(READ ${SOURCE}/flaron.html page)
file(READ ${SOURCE}/flaron.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${PROGRAM} program)
file(READ ${SOURCE}/worker.js worker)
# The worker's script goes into a <script type="text/plain"> block: a
# closing tag inside it would end the block early.
string(REPLACE "</script" "<\\/script" program "${program}")
string(REPLACE "</script" "<\\/script" worker "${worker}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@PAGE@" "${script}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@WORKER@" "${program}\n${worker}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
