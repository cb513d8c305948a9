# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt Linguist catalogues: translations/quillory_<language>.ts, made into .qm files by lrelease
# and compiled into the program under :/translations, so the build folder and an installation find
# them alike. Included where the resource object library quillory_res is made.
find_program(QUILLORY_LRELEASE NAMES lrelease lrelease-qt6 HINTS /usr/lib/qt6/bin REQUIRED)
find_program(QUILLORY_LUPDATE NAMES lupdate lupdate-qt6 HINTS /usr/lib/qt6/bin REQUIRED)

file(GLOB QUILLORY_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/quillory_*.ts)
# Every folder whose files show text to the user.
set(QUILLORY_TRANSLATED_FOLDERS app canvas gallery model net output platform properties publish res)
# lupdate's arguments but the catalogues', run from the source folder. Without line numbers, a catalogue
# changes only where a text does. The test that the catalogues are current runs the same.
set(QUILLORY_LUPDATE_ARGS -silent -locations none -no-obsolete -extensions cpp,h -I ${PROJECT_SOURCE_DIR}
    ${QUILLORY_TRANSLATED_FOLDERS} CACHE INTERNAL "lupdate's arguments but -ts <catalogues>")

set(QUILLORY_QM_FILES)
foreach(ts IN LISTS QUILLORY_TS_FILES)
    get_filename_component(language_file ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${language_file}.qm)
    add_custom_command(
        OUTPUT ${qm}
        COMMAND ${QUILLORY_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        VERBATIM)
    list(APPEND QUILLORY_QM_FILES ${qm})
endforeach()
qt_add_resources(quillory_res "quillory_translations"
    PREFIX "/translations"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/translations
    FILES ${QUILLORY_QM_FILES})

# cmake --build build --target update_translations: brings every catalogue up to the sources' texts
# (new ones come in unfinished, gone ones go). -DQUILLORY_ADD_LANGUAGES=fr starts
# translations/quillory_fr.ts, all unfinished.
set(QUILLORY_ADD_LANGUAGES "" CACHE STRING "Languages to start a catalogue for with update_translations")
set(QUILLORY_UPDATED_TS_FILES ${QUILLORY_TS_FILES})
foreach(language IN LISTS QUILLORY_ADD_LANGUAGES)
    list(APPEND QUILLORY_UPDATED_TS_FILES ${PROJECT_SOURCE_DIR}/translations/quillory_${language}.ts)
endforeach()
list(REMOVE_DUPLICATES QUILLORY_UPDATED_TS_FILES)
add_custom_target(update_translations
    COMMAND ${QUILLORY_LUPDATE} ${QUILLORY_LUPDATE_ARGS} -ts ${QUILLORY_UPDATED_TS_FILES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
