$PROJECT_NAME='Motor';
$PROJECT_PATH='/work/projects//motor/';
$WORKSPACE_NAME='Factory';
$NAME='unit tests of the motor';
$CONFIGURATION='linux-gcc';
1;
