partial output
