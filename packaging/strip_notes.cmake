# Run by CPack on the staged files, after it has stripped the programs: takes
# out the compiler's .comment and the bare .note section as well, as Debian's
# own packaging tools do. The build ID note stays.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_MILVANE_OBJCOPY}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
