package OK_Not_Null_Param is
   type R (D : not null access Integer) is null record;
   procedure P (X : not null access Integer; Y : access Float);
end OK_Not_Null_Param;
