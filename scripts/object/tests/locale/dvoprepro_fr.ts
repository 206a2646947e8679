<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small French catalogue of dvoprepro for the translation tests; the
     catalogues shipped with the product are made elsewhere. -->
<TS version="2.1" language="fr_FR">
<context>
    <name>DVO Error</name>
    <message>
        <source>syntax error:</source>
        <translation>erreur de syntaxe :</translation>
    </message>
    <message>
        <source>`%1&apos; is not %2 component.</source>
        <translation>`%1&apos; n&apos;est pas un composant d&apos;%2.</translation>
    </message>
    <message>
        <source>%1 message : %2 Error(s) detected
</source>
        <translation>%1 : %2 erreur(s) détectée(s)
</translation>
    </message>
</context>
<context>
    <name>DVO Error Parameter</name>
    <message>
        <source>a `TEST CASE&apos;</source>
        <comment>TEST CASE is keyword please do not translate</comment>
        <translation>un `TEST CASE&apos;</translation>
    </message>
</context>
<context>
    <name>KolvIdent</name>
    <message>
        <source>C++ Test Compiler</source>
        <translation>Compilateur de tests C++</translation>
    </message>
</context>
</TS>
