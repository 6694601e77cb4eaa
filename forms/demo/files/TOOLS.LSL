Tool library
