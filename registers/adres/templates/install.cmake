# Puts the shipped report templates beside the program. A template that is
# already there (perhaps redesigned by the office) is left alone.
foreach(f carilistesi.prt adres.prt)
  if(NOT EXISTS "${DEST}/${f}")
    file(COPY "${SRC}/${f}" DESTINATION "${DEST}")
  endif()
endforeach()
