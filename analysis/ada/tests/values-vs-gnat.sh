# values-vs-gnat.sh DIR PACKAGE: for every object with an initial value in
# the visible part of DIR's package specification PACKAGE, writes the mode 5
# and mode 7 images of the value, assigns each to a variable of the object's
# subtype (with the object's own constraint) in a generated procedure that
# gnat compiles and runs, and prints one line per object and mode telling
# whether the variable then equals the original object. fe95xref, dravoalk
# and gnatmake must be on PATH.
set -e
dir=$1
package=$2
here=$(cd "$(dirname "$0")" && pwd)
ada95="$here/../../../ports/linux-gcc/ana/ada95.alk"
for tool in fe95xref dravoalk gnatmake; do
  command -v "$tool" > /dev/null || { echo "values-vs-gnat.sh: $tool not found" >&2; exit 2; }
done
cd "$dir"
dravoalk -s units.alk . > /dev/null
spec=$(echo "$package" | tr 'A-Z' 'a-z').ads
for mode in 5 7; do
  fe95xref -l "$ada95" -l units.alk -values $mode -file "$spec" > "values-$mode.txt"
  {
    echo "with $package; use $package;"
    echo "with Ada.Text_IO;"
    echo "procedure Judge_$mode is"
    echo "   procedure Show (Name : String; Same : Boolean) is"
    echo "   begin"
    echo "      Ada.Text_IO.Put_Line (\"mode $mode: \" & Name & \" \" & Boolean'Image (Same));"
    echo "   end Show;"
    echo "begin"
    while IFS="$(printf '\t')" read -r name subtype value dimensions; do
      constraint=
      if [ "$dimensions" -gt 0 ]; then
        constraint="($name'Range"
        d=2
        while [ $d -le "$dimensions" ]; do constraint="$constraint, $name'Range ($d)"; d=$((d + 1)); done
        constraint="$constraint)"
      fi
      echo "   declare"
      echo "      subtype Dravo_Constraint is $subtype$constraint;"
      echo "      V : Dravo_Constraint := $name;"
      echo "   begin"
      echo "      V := $value;"
      echo "      Show (\"$name\", V = $name);"
      echo "   end;"
    done < "values-$mode.txt"
    echo "end Judge_$mode;"
  } > "judge_$mode.adb"
  gnatmake -q -gnat95 "judge_$mode.adb" > "judge_$mode.log" 2>&1 || { cat "judge_$mode.log" >&2; exit 1; }
  "./judge_$mode"
done
