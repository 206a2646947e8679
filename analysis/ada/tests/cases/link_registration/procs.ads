package Proc is end Proc;
