file(REMOVE_RECURSE
  "libbtd_output.a"
)
