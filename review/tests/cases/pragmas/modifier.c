/* A type modifier of the target reads as nothing. */
#pragma dravo type_modifier = far
int far *pointer;
int f(void) { return *pointer; }
