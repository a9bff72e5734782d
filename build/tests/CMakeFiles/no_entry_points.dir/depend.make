# Empty dependencies file for no_entry_points.
# This may be replaced when dependencies are built.
