people.dat
