package Q is
end Q;
