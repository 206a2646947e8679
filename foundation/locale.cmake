# Translations: every .ts file given becomes a .qm file (Qt's lrelease) in
# the staged lib/locale directory and is installed there.
function(dv_add_translations target)
  set(outputs)
  foreach(ts ${ARGN})
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${DV_STAGE_LOCALE}/${base}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Translations ${base}.qm")
    list(APPEND outputs ${qm})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION lib/locale)
endfunction()

file(GLOB DV_FOUNDATION_TS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/locale/*.ts)
dv_add_translations(foundation_translations ${DV_FOUNDATION_TS})
