/* outer /* inner */
int x;
