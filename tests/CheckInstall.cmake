# Installs the build into a folder of its own and prints a project with the installed program, as a
# user of the installation does: without the build's settings, its own drivers found through the
# installation's registration. Fails when the install fails, a file the program reads beside itself
# is missing, or the printout lacks the project's or its driver's words.
# Run as: cmake -DBUILD_DIR=<build> -DPROJECT_FILE=<.tva> -DWORK_DIR=<scratch folder>
#         -DEXPECTED_WORDS=<word>|<word>... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/config" "${WORK_DIR}/data" "${WORK_DIR}/home" "${WORK_DIR}/runtime")
file(CHMOD "${WORK_DIR}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(prefix "${WORK_DIR}/root")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(program "${prefix}/bin/tarvikdiva")
file(REAL_PATH "${program}" program_file)
get_filename_component(folder "${program_file}" DIRECTORY)
foreach(file tarvikdiva tarvikdiva-probe tarvikdiva-links.so unifont.dat tips.txt "Quelmarks/Shared Files.ini"
             drivers/DEMO32.so drivers/Intern.so drivers/ACPU32.so drivers/FXCPU32.so)
    if(NOT EXISTS "${folder}/${file}")
        message(FATAL_ERROR "The installation lacks ${file} beside the program (${folder})")
    endif()
endforeach()
file(READ "${folder}/Quelmarks/Shared Files.ini" registration)
if(NOT registration MATCHES "Dir=${folder}/drivers\n")
    message(FATAL_ERROR "The installation registers another driver folder:\n${registration}")
endif()

# The user's own folders are the test's; the build's settings and the machine's printers stay out.
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=HMI_SETTINGS_DIR "HOME=${WORK_DIR}/home"
            "XDG_CONFIG_HOME=${WORK_DIR}/config" "XDG_DATA_HOME=${WORK_DIR}/data" "XDG_RUNTIME_DIR=${WORK_DIR}/runtime"
            QT_QPA_PLATFORM=offscreen
            "CUPS_SERVER=${WORK_DIR}/no-cups"
            "${program}" -pt "${PROJECT_FILE}" "${WORK_DIR}/out.pdf"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 100)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "The installed program's print ended with ${status}:\n${output}")
endif()
execute_process(COMMAND pdftotext -layout "${WORK_DIR}/out.pdf" - RESULT_VARIABLE status OUTPUT_VARIABLE words)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The installed program wrote no readable PDF file (${status})")
endif()
string(REPLACE "|" ";" expected_words "${EXPECTED_WORDS}")
foreach(expected IN LISTS expected_words)
    string(FIND "${words}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The printout lacks \"${expected}\":\n${words}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
