package Pkg is end Pkg;
