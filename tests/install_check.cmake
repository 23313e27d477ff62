# Installs the build into a scratch prefix and checks what a user gets: the
# program, which runs, starts without the libraries only one option needs,
# and loads its STEP, DXF, PNG and PDF modules, a manual page that formats
# without a warning, and (where the build has it) the Python module, which
# imports.
# Variables: BUILD_DIR, SCRATCH, PYTHON (empty: no Python module),
# PYTHON_PLATLIB (where the module goes under the prefix).
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/flaron share/man/man1/flaron.1)
    if(NOT EXISTS "${SCRATCH}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# Units choice 0 ends the run at once; the report file goes to the scratch prefix.
file(WRITE "${SCRATCH}/answers.txt" "${SCRATCH}/report.txt\n0\n")
execute_process(COMMAND "${SCRATCH}/bin/flaron" INPUT_FILE "${SCRATCH}/answers.txt"
                RESULT_VARIABLE status OUTPUT_VARIABLE console)
if(NOT status EQUAL 0 OR NOT console MATCHES "Stop - Program terminated.")
    message(FATAL_ERROR "the installed program did not run: ${status}\n${console}")
endif()

# The STEP writer, a module the installed program loads from its own lib folder.
execute_process(COMMAND "${SCRATCH}/bin/flaron" profile --band 11:13 -a 40 -r 160
                        --step "${SCRATCH}/horn.step" -o "${SCRATCH}/slots.txt"
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT EXISTS "${SCRATCH}/horn.step")
    message(FATAL_ERROR "the installed program writes no STEP file: ${status}\n${error}")
endif()

# DXF, PNG and PDF, each through a module loaded only for its option.
execute_process(COMMAND "${SCRATCH}/bin/flaron" profile --band 11:13 -a 40 -r 160
                        --dxf "${SCRATCH}/horn.dxf" -o "${SCRATCH}/slots.txt"
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT EXISTS "${SCRATCH}/horn.dxf")
    message(FATAL_ERROR "the installed program writes no DXF file: ${status}\n${error}")
endif()
foreach(kind png pdf)
    execute_process(COMMAND "${SCRATCH}/bin/flaron" response -a 3 -r 10 -u in -f 8:12:0.5
                            -o "${SCRATCH}/response.csv" --plot "${SCRATCH}/response.${kind}"
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0 OR NOT EXISTS "${SCRATCH}/response.${kind}")
        message(FATAL_ERROR "the installed program writes no ${kind} plot: ${status}\n${error}")
    endif()
    file(READ "${SCRATCH}/response.${kind}" head LIMIT 5 HEX)
    if(NOT head MATCHES "^(89504e470d|255044462d)$")
        message(FATAL_ERROR "response.${kind} is not a ${kind} file: ${head}")
    endif()
endforeach()

# None of the libraries of those modules is loaded at start-up.
find_program(LDD ldd)
if(LDD)
    execute_process(COMMAND "${LDD}" "${SCRATCH}/bin/flaron" OUTPUT_VARIABLE linked)
    if(linked MATCHES "(rsvg|cairo|pango|glib|gio|icu|TK|dxf|python)")
        message(FATAL_ERROR "the program loads ${CMAKE_MATCH_1} at start-up:\n${linked}")
    endif()
endif()

if(PYTHON)
    # Where the prefix's own Python looks: its posix_prefix platlib.
    execute_process(COMMAND "${PYTHON}" -c
                            "import sysconfig; print(sysconfig.get_path('platlib', 'posix_prefix', vars={'platbase': '${SCRATCH}', 'base': '${SCRATCH}'}))"
                    OUTPUT_VARIABLE site OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT site STREQUAL "${SCRATCH}/${PYTHON_PLATLIB}")
        message(FATAL_ERROR "the Python module went to ${PYTHON_PLATLIB}, not ${site}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env
                            "PYTHONPATH=${site}"
                            "${PYTHON}" -c "import flaron; print(flaron.__version__)"
                    RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE error)
    if(NOT status EQUAL 0 OR version STREQUAL "")
        message(FATAL_ERROR "the installed Python module does not import:\n${error}")
    endif()
endif()

find_program(GROFF groff)
if(GROFF)
    execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${SCRATCH}/share/man/man1/flaron.1"
                    RESULT_VARIABLE status ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "the manual page does not format cleanly:\n${warnings}")
    endif()
endif()
file(REMOVE_RECURSE "${SCRATCH}")
