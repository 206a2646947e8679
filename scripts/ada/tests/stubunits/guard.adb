package body Guard is
   protected body Gate is separate;
end Guard;
