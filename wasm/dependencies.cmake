# What the page's build takes from the machine and from Debian: the
# header-only libraries of the program (CLI11, nlohmann-json and Eigen, from
# Debian's -dev packages) staged in a folder of their own, so that the
# cross-compiler sees them and nothing else of the host's headers; and
# dxflib, the DXF writer, built from its Debian source package (the
# checksum is the one its .dsc signs).
set(FLARON_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${FLARON_HOST_HEADERS})
foreach(folder IN ITEMS /usr/include/CLI /usr/include/nlohmann /usr/include/eigen3/Eigen)
    if(NOT EXISTS ${folder})
        message(FATAL_ERROR "${folder} is missing: bash scripts/ensure-packages.sh wasm")
    endif()
endforeach()
foreach(folder IN ITEMS /usr/include/CLI /usr/include/nlohmann)
    get_filename_component(name ${folder} NAME)
    file(CREATE_LINK ${folder} ${FLARON_HOST_HEADERS}/${name} SYMBOLIC)
endforeach()

# Eigen is copied, so that its SSE2 packets compile to WebAssembly SIMD
# (the program is built with -msse2, which emscripten maps onto it): Eigen
# 3.4 takes clang, which says it is GCC 4.2, for GCC and works around old
# GCC's register allocation with x86 assembly; its later releases ask for
# GCC itself (EIGEN_COMP_GNUC_STRICT), as the copy does. MMX, which Eigen
# includes and does not use, has no WebAssembly counterpart: an empty
# header stands for it.
if(IS_SYMLINK ${FLARON_HOST_HEADERS}/Eigen)
    file(REMOVE ${FLARON_HOST_HEADERS}/Eigen)
endif()
set(patched arch/SSE/PacketMath.h products/GeneralBlockPanelKernel.h)
file(COPY /usr/include/eigen3/Eigen DESTINATION ${FLARON_HOST_HEADERS}
     REGEX "Core/(arch/SSE/PacketMath|products/GeneralBlockPanelKernel)\\.h$" EXCLUDE)
foreach(part IN LISTS patched)
    file(READ /usr/include/eigen3/Eigen/src/Core/${part} text)
    string(REPLACE "#if EIGEN_COMP_GNUC && EIGEN_COMP_GNUC < 63"
                   "#if EIGEN_COMP_GNUC_STRICT && EIGEN_COMP_GNUC < 63" text "${text}")
    string(REPLACE "#if EIGEN_GNUC_AT_LEAST(6,0) && defined(EIGEN_VECTORIZE_SSE)"
                   "#if EIGEN_COMP_GNUC_STRICT && EIGEN_GNUC_AT_LEAST(6,0) && defined(EIGEN_VECTORIZE_SSE)"
                   text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/deps/patched.h "${text}")
    file(COPY_FILE ${CMAKE_BINARY_DIR}/deps/patched.h ${FLARON_HOST_HEADERS}/Eigen/src/Core/${part}
         ONLY_IF_DIFFERENT)
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/deps/patched.h
     "#pragma once\n// MMX: no WebAssembly counterpart; Eigen includes it and uses none of it.\n")
file(COPY_FILE ${CMAKE_BINARY_DIR}/deps/patched.h ${FLARON_HOST_HEADERS}/mmintrin.h ONLY_IF_DIFFERENT)
foreach(target IN ITEMS CLI11::CLI11 nlohmann_json::nlohmann_json Eigen3::Eigen)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FLARON_HOST_HEADERS}
                                               INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${FLARON_HOST_HEADERS})
endforeach()

set(FLARON_DXFLIB_VERSION 3.26.4)
set(FLARON_DXFLIB_ARCHIVE ${CMAKE_BINARY_DIR}/deps/dxflib_${FLARON_DXFLIB_VERSION}.orig.tar.gz)
set(FLARON_DXFLIB_SOURCE ${CMAKE_BINARY_DIR}/deps/dxflib-${FLARON_DXFLIB_VERSION})
if(NOT EXISTS ${FLARON_DXFLIB_SOURCE}/src/dl_dxf.cpp)
    file(DOWNLOAD
        http://deb.debian.org/debian/pool/main/d/dxflib/dxflib_${FLARON_DXFLIB_VERSION}.orig.tar.gz
        ${FLARON_DXFLIB_ARCHIVE}
        EXPECTED_HASH SHA256=e7208c9b67f5bc6727a0e3adf2162d8e67d80e0244dcda167fb7535556d944a1
        TLS_VERIFY ON STATUS fetched)
    list(GET fetched 0 code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "cannot fetch dxflib's Debian source: ${fetched}")
    endif()
    file(ARCHIVE_EXTRACT INPUT ${FLARON_DXFLIB_ARCHIVE} DESTINATION ${CMAKE_BINARY_DIR}/deps)
endif()
# Its headers as <dxflib/...>, as Debian installs them.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/deps/include)
file(CREATE_LINK ${FLARON_DXFLIB_SOURCE}/src ${CMAKE_BINARY_DIR}/deps/include/dxflib SYMBOLIC)
add_library(flaron_dxflib STATIC ${FLARON_DXFLIB_SOURCE}/src/dl_dxf.cpp
                                 ${FLARON_DXFLIB_SOURCE}/src/dl_writer_ascii.cpp)
target_include_directories(flaron_dxflib SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/deps/include
                                                       ${FLARON_DXFLIB_SOURCE}/src)
target_compile_options(flaron_dxflib PRIVATE -w)  # not the project's code

# Boost's header-only libraries (Boost.Random's Sobol sequence), from
# Debian's headers as the others.
if(NOT EXISTS /usr/include/boost/random/sobol.hpp)
    message(FATAL_ERROR "Boost's headers are missing: bash scripts/ensure-packages.sh wasm")
endif()
file(CREATE_LINK /usr/include/boost ${FLARON_HOST_HEADERS}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED GLOBAL)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FLARON_HOST_HEADERS}
                                               INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${FLARON_HOST_HEADERS})

# NLopt, the optimiser's search, built from its Debian source package (the
# checksum is the one its .dsc signs), the C library alone.
set(FLARON_NLOPT_VERSION 2.7.1)
set(FLARON_NLOPT_ARCHIVE ${CMAKE_BINARY_DIR}/deps/nlopt_${FLARON_NLOPT_VERSION}.orig.tar.gz)
set(FLARON_NLOPT_SOURCE ${CMAKE_BINARY_DIR}/deps/nlopt-${FLARON_NLOPT_VERSION})
if(NOT EXISTS ${FLARON_NLOPT_SOURCE}/CMakeLists.txt)
    file(DOWNLOAD
        http://deb.debian.org/debian/pool/main/n/nlopt/nlopt_${FLARON_NLOPT_VERSION}.orig.tar.gz
        ${FLARON_NLOPT_ARCHIVE}
        EXPECTED_HASH SHA256=db88232fa5cef0ff6e39943fc63ab6074208831dc0031cf1545f6ecd31ae2a1a
        TLS_VERIFY ON STATUS fetched)
    list(GET fetched 0 code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "cannot fetch NLopt's Debian source: ${fetched}")
    endif()
    file(ARCHIVE_EXTRACT INPUT ${FLARON_NLOPT_ARCHIVE} DESTINATION ${CMAKE_BINARY_DIR}/deps)
endif()
foreach(option IN ITEMS NLOPT_CXX NLOPT_FORTRAN NLOPT_PYTHON NLOPT_OCTAVE NLOPT_MATLAB NLOPT_GUILE
                        NLOPT_SWIG NLOPT_TESTS BUILD_SHARED_LIBS)
    set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${FLARON_NLOPT_SOURCE} ${CMAKE_BINARY_DIR}/deps/nlopt-build EXCLUDE_FROM_ALL)
target_compile_options(nlopt PRIVATE -w)  # not the project's code
set_target_properties(nlopt PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                                       $<TARGET_PROPERTY:nlopt,INTERFACE_INCLUDE_DIRECTORIES>)
add_library(NLopt::nlopt ALIAS nlopt)
