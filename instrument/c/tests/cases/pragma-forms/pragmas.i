# 1 "pragmas.c"
#pragma dravo sizeof anything at all
#pragma dravo crc
#pragma dravo type_modifier = __near
#pragma dravo accept "__far"
#pragma dravo accept "__restrict" = 343
#pragma dravo accept "__asm__" to 331
#pragma dravo accept "__skip__" up to 331, 339
#pragma dravo accept ""
#pragma dravo accept "x" = 0
#pragma dravo accept "big" = 99999999999
#pragma dravo reduce "__attribute__" empty
#pragma dravo reduce "__nothing" null
#pragma dravo reduce "__typeof" typename
#pragma dravo reduce "__ident"
#pragma dravo reduce "__code" = 259
#pragma dravo fctreduce "__body"
#pragma dravo exit_instr = "abort", "", "exit"
#pragma dravo ex_call = "printf","puts"
#pragma dravo prefix_call "p_" = "f","g"
#pragma dravo prefix_call "q_" = "f"
#pragma dravo prefix_call "" = "h"
#pragma dravo return_type "mk"="struct S *"
#pragma dravo return_type ""="int"
#pragma dravo pragma "ONCE" = "#pragma dravo crc"
#pragma once
#pragma dravo directive "ident"="#pragma dravo type_modifier = __huge"
#ident "x"
#pragma dravo "microsoft# _asm"
#pragma dravo "gnu#__extension__"
#pragma dravo "gnu#other"
#pragma dravo "other#x"
#pragma dravo incl_std = "/usr/include", /opt/inc/../include
#pragma dravo start_instr
#pragma dravo stop_instr
#pragma dravo stop_instr
#pragma dravo start_instr
#pragma dravo start_analyze
#pragma dravo frobnicate now
int __near n;
char __far *p;
int * __restrict r;
__asm__ mov eax, 1 ; int after_asm;
int __skip__ anything at all ; after_skip;
int __huge h;
__typeof(n) t;
__code(whatever) i;
int size __attribute__((aligned(8), unused));
__nothing(x) int u;
__body { not C at all } int v;
#pragma dravo stop_analyze
@ this is not C at all $ }
#pragma dravo start_analyze
struct S *mk(void) { return 0; }
#pragma dravo nothingbefore
int k = __extension__ (1 + 2);
void g(void)
{
#pragma dravo insert _DVC_X(@RELFLINE);
#pragma dravo dvt_insert trace();
#pragma dravo testing_tool_call_place
  abort();
}
