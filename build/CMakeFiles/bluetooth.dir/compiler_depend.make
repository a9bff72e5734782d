# Empty compiler generated dependencies file for bluetooth.
# This may be replaced when dependencies are built.
