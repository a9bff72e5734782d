# Empty custom commands generated dependencies file for btd-mkcap.
# This may be replaced when dependencies are built.
