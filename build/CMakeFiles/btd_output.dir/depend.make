# Empty dependencies file for btd_output.
# This may be replaced when dependencies are built.
