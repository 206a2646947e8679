/* found in the directory of the file that includes it */
int in_c;
