# Unity builds: a library's C++ files compile in units of up to eight files of
# one folder, a test executable's in units of up to eight (VyrTesting.cmake),
# so that the shared headers and templates are compiled once per unit instead
# of once per file (three to four times less compile time). A library's unit
# holds one folder's files only: the files of one model or one layer, written
# together, so that their own names seldom clash. Off with -DVYR_UNITY=OFF, to
# check that every file builds on its own.
option(VYR_UNITY "Compile the C++ files in units of up to eight files of one folder" ON)

function(vyr_unity_by_folder target)
    if(NOT VYR_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        get_filename_component(folder ${path} DIRECTORY)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
        string(MAKE_C_IDENTIFIER "${relative}" key)
        if(NOT DEFINED _count_${key})
            set(_count_${key} 0)
        endif()
        math(EXPR unit "${_count_${key}} / 8")
        math(EXPR _count_${key} "${_count_${key}} + 1")
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
            PROPERTIES UNITY_GROUP "${key}_${unit}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
