# vyr_lay_out_tick_code(TARGET): the program's functions that an idle status
# tick runs (src/program/tick.sections, written by scripts/tick-sections) are
# laid out side by side in TARGET's code. A tick's wake-up then touches a few
# pages of the program's code (6 for the 112 functions), not dozens spread over
# three megabytes (45): each page a wake-up finds cold costs it a walk of the
# page tables and cache misses. A function the list names that no longer exists is
# passed over; one it lacks lands where it would have anyway. TARGET links with
# gold, whatever the other targets link with; needs -ffunction-sections (the
# top CMakeLists).
function(vyr_lay_out_tick_code target)
    if(NOT VYR_HAVE_GOLD_LINKER)
        return()
    endif()
    set(sections ${CMAKE_SOURCE_DIR}/src/program/tick.sections)
    target_link_options(${target} PRIVATE -fuse-ld=gold "LINKER:--section-ordering-file=${sections}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${sections})
endfunction()
