# Empty dependencies file for btd_dissectors_obj.
# This may be replaced when dependencies are built.
