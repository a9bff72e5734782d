# Empty dependencies file for btd_capture.
# This may be replaced when dependencies are built.
