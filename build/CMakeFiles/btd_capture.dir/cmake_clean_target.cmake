file(REMOVE_RECURSE
  "libbtd_capture.a"
)
