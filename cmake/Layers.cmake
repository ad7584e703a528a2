# The suite's layers as build rules: each layer links only the layers below it, and a program reaches another
# program only through the small libraries that program shares. A link that breaks a rule fails the configure
# step (velmora_forbid_links), naming the chain of targets that reaches it.
#
#   programs          Billing, schedule, Wardbook, Wardtally, Caremon, Manager, Kestaview and their libraries
#   loaded libraries  ledgerprint, Caremonprint, Wardprint, bannerlib: opened at run time, never linked
#   shared windows    the libraries a program shares with others (VELMORA_SHARED_PROGRAM_LIBRARIES)
#   Common/EHRForms > Common/forms > Common/units > database > platform
#
# Included after every folder's targets are defined. The platform's targets are those of the platform/ folders,
# or VELMORA_PLATFORM_TARGETS when set.

function(_velmora_directory_targets out dir)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _velmora_directory_targets(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_velmora_layer_rules)
  if(NOT DEFINED VELMORA_PLATFORM_TARGETS)
    set(VELMORA_PLATFORM_TARGETS "")
    foreach(folder IN LISTS VELMORA_FOLDERS)
      if(folder MATCHES "^platform/" AND EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
        _velmora_directory_targets(targets ${CMAKE_SOURCE_DIR}/${folder})
        list(APPEND VELMORA_PLATFORM_TARGETS ${targets})
      endif()
    endforeach()
  endif()

  # Each program's own libraries, which no other program or library may link.
  set(VELMORA_PROGRAM_billing Billing billing_src billing_account billing_setup billing_transmission billing_claims)
  set(VELMORA_PROGRAM_schedule schedule schedule_src)
  set(VELMORA_PROGRAM_chart Wardbook chart_src)
  set(VELMORA_PROGRAM_chargesheet Wardtally chargesheet_src)
  set(VELMORA_PROGRAM_quality Caremon quality_src)
  set(VELMORA_PROGRAM_manager Manager manager_src)
  set(VELMORA_PROGRAM_reportexplorer Kestaview reportexplorer_src)
  set(VELMORA_PROGRAMS billing schedule chart chargesheet quality manager reportexplorer)

  # What a program shares with the others: the connection details, item search and location windows and the claim
  # print forms of billing, its reports binding and segment library, the scheduler's face sheet, the chart's notes
  # and templates (which the administration program keeps). Each links no program's own library.
  set(VELMORA_SHARED_PROGRAM_LIBRARIES billing_shared billing_claimprint billing_reports billing_x12 schedule_facesheet
    chart_notes)
  set(VELMORA_LOADED_LIBRARIES ledgerprint Caremonprint Wardprint bannerlib)

  set(all_program_targets "")
  foreach(p IN LISTS VELMORA_PROGRAMS)
    list(APPEND all_program_targets ${VELMORA_PROGRAM_${p}})
  endforeach()
  set(above_common ${all_program_targets} ${VELMORA_SHARED_PROGRAM_LIBRARIES} ${VELMORA_LOADED_LIBRARIES})

  foreach(p IN LISTS VELMORA_PROGRAMS)
    set(others "")
    foreach(q IN LISTS VELMORA_PROGRAMS)
      if(NOT q STREQUAL p)
        list(APPEND others ${VELMORA_PROGRAM_${q}})
      endif()
    endforeach()
    foreach(t IN LISTS VELMORA_PROGRAM_${p})
      velmora_forbid_links(${t} ${others} ${VELMORA_LOADED_LIBRARIES})
    endforeach()
  endforeach()

  foreach(t IN LISTS VELMORA_SHARED_PROGRAM_LIBRARIES VELMORA_LOADED_LIBRARIES)
    set(loaded ${VELMORA_LOADED_LIBRARIES})
    list(REMOVE_ITEM loaded ${t})
    velmora_forbid_links(${t} ${all_program_targets} ${loaded})
  endforeach()

  velmora_forbid_links(common_ehrforms ${above_common})
  velmora_forbid_links(common_forms common_ehrforms ${above_common})
  # The data classes and data modules show message boxes (platform_dialogs) but no window, nor anything built on
  # the window kit (the report designer, the scheduler view): the login and the other start-up dialogs reach them
  # through StartupDialogs.h.
  foreach(t common_units common_x12text)
    velmora_forbid_links(${t} common_forms common_ehrforms platform_ui ${above_common})
  endforeach()
  velmora_forbid_links(velmora_database common_units common_x12text common_forms common_ehrforms ${above_common})
  foreach(t IN LISTS VELMORA_PLATFORM_TARGETS)
    velmora_forbid_links(${t} velmora_database common_units common_x12text common_forms common_ehrforms ${above_common})
  endforeach()
endfunction()

_velmora_layer_rules()
