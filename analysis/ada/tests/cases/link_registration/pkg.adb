package body Pkg is end Pkg;
