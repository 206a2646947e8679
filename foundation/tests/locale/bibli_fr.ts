<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Errors (bibli)</name>
    <message>
        <source>%1Bad variable name %2</source>
        <comment>Error code is &quot;NOMVARINC&quot;</comment>
        <translation>%1Nom de variable incorrect %2</translation>
    </message>
    <message>
        <source>%1Registre %2 non supporté par le 186</source>
        <comment>Error code is &quot;REGINC186&quot;</comment>
        <translation>%1Le 186 ne connaît pas le registre %2</translation>
    </message>
</context>
</TS>
