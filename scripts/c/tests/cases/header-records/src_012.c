/* The source under test; its version follows the marker. */
/* VERSION: "V1.2" */
int unused_by_the_cases;
