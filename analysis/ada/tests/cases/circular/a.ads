with B;
package A is
end A;
