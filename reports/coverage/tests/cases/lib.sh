# Shared by the cases (sourced by each run script): the fixtures in the work
# folder, a fixed time zone, and helpers.
cp "$CASE"/../../fixtures/* .
TZ=UTC
export TZ

# Hides the times a run writes (report and path trace title, CIO header, listing).
undated() {
  sed -e 's/^\(\t\t\t  \)[A-Z][a-z][a-z] [A-Z][a-z][a-z] .*/\1<now>/' \
      -e 's/^\(# Generation date: \).*/\1<now>/' \
      -e 's/^\(\tListing time:       \).*/\1<now>/' \
      -e 's/^\(DT "\)[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 0-9]* [0-9:]* 20[2-9][0-9]\("\)$/\1<now>\2/' "$@"
}

# Runs dravocov with the arguments, showing its messages and exit status
# after a title line.
try() {
  title=$1
  shift
  echo "== $title"
  dravocov "$@" 2>&1 >/dev/null
  echo "status $?"
}
