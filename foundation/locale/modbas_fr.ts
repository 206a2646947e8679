<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Error-modbas</name>
    <message>
        <source>Undefined message for code number %1</source>
        <translation>Message non défini pour le code numéro %1</translation>
    </message>
    <message>
        <source>End of execution with %1 error(s) and %2 warning(s)</source>
        <translation>Fin d&apos;exécution avec %1 erreur(s) et %2 avertissement(s)</translation>
    </message>
    <message>
        <source>End of execution with %1%2 warning(s)</source>
        <translation>Fin d&apos;exécution avec %1%2 avertissement(s)</translation>
    </message>
    <message>
        <source>End of execution with 0 error and 0 warning%1%2</source>
        <comment>%1 and %2 are empty string, but must take place in the translation</comment>
        <translation>Fin d&apos;exécution avec 0 erreur et 0 avertissement%1%2</translation>
    </message>
    <message>
        <source>File %1 opening problem</source>
        <translation>Problème d&apos;ouverture du fichier %1</translation>
    </message>
    <message>
        <source>End of execution with %1 error(s)</source>
        <translation>Fin d&apos;exécution avec %1 erreur(s)</translation>
    </message>
    <message>
        <source>Incorrect option in option file: %1</source>
        <translation>Option incorrecte dans le fichier d&apos;options : %1</translation>
    </message>
</context>
<context>
    <name>Error Parameter</name>
    <message>
        <source>memory overflow</source>
        <comment>Used as a parameter for &apos;ERRINTFCT&apos; error message</comment>
        <translation>dépassement de la mémoire</translation>
    </message>
</context>
<context>
    <name>Fatal Error (cstsyst)</name>
    <message>
        <source>FATAL ERROR on &apos;%1&apos;,
 Please contact your administrative.</source>
        <comment>&apos;%1&apos; is a function name</comment>
        <translation>ERREUR FATALE sur &apos;%1&apos;,
 Veuillez contacter votre administrateur.</translation>
    </message>
</context>
</TS>
