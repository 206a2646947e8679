# An independent routing of raw dump lines by their record codes, written
# from the table of codes: each line goes to the file of its code; the time
# a record is stamped with reads TIME.
BEGIN {
  split("PB PE PF PO PS PT PU PX PY", a1, " ");
  split("QD QF QS QT QU", a2, " ");
  split("CO DC DT EI FT NT TA TB TE TP", a3, " ");
  split("AC BA CI CS DB DI EA ED GL HS ID IN LE LK LS MC ME MR MS NI NO OT SA SF SI SO ST SY TI TM TS TU TX US", a4, " ");
  for (i in a1) code[a1[i]] = 1;
  for (i in a2) code[a2[i]] = 2;
  for (i in a3) code[a3[i]] = 3;
  for (i in a4) code[a4[i]] = 4;
  out[0] = "want/dvlout.rio"; out[1] = "want/scourellt.tmf"; out[2] = "want/tallornlt.tzf";
  out[3] = "want/dravocov.tio"; out[4] = "want/tracer.tdf"; out[5] = "want/dvlendtest.txt";
}
{
  gsub(/\r/, "");
  c0 = substr($0, 1, 1); c1 = substr($0, 2, 1); pair = substr($0, 1, 2);
  index_ = 0;
  if (c0 ~ /^[A-Z]$/) {
    if (c1 ~ /^[A-Z]$/ && (pair in code)) index_ = code[pair];
  } else if (c0 == "t") {
    index_ = (c1 >= "e" && c1 <= "\177") ? 0 : 5;
  }
  line = $0;
  if (index_ == 1 && pair == "PT") line = ($0 == "PT") ? "PT \"\" TIME" : $0 " TIME";
  else if (index_ == 2 && pair == "QD") line = "QD TIME";
  else if (index_ == 3 && pair == "DT") line = "DT TIME";
  print line > out[index_];
}
