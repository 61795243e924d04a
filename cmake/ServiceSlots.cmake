# The release target only: after the program's objects are built, every
# slot of the run header's service table, and every host routine of
# RuntimeGlobals, must hold a routine that removes the argument bytes its
# convention says (cmake/check_service_slots.py follows FillServiceTable
# and FillHostServices by their symbols, whatever file holds them). The
# x86_64 build has one calling convention and nothing to check.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(qvx_service_slots_stamp ${CMAKE_BINARY_DIR}/service_slots.checked)
  add_custom_command(OUTPUT ${qvx_service_slots_stamp}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_service_slots.py ${QVX_OBJDUMP}
            $<TARGET_OBJECTS:qvxplay_objects>
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_service_slots.py --host ${QVX_OBJDUMP}
            $<TARGET_OBJECTS:qvxplay_objects>
    COMMAND ${CMAKE_COMMAND} -E touch ${qvx_service_slots_stamp}
    DEPENDS $<TARGET_OBJECTS:qvxplay_objects> ${PROJECT_SOURCE_DIR}/cmake/check_service_slots.py
    COMMENT "Checking the service slots' and host routines' calling conventions"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(check_service_slots ALL DEPENDS ${qvx_service_slots_stamp})
  add_dependencies(check_service_slots qvxplay_objects)
endif()
