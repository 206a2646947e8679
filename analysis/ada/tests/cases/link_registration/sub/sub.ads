package Sub is end Sub;
