| One component one unit up or down, within 0..15.

| D1 := (D1 & 15) + 1, at most 15; D0 := 1.
	at	0x450e2
R_0450e2:
	moveq	#1,d0
	bra.w	R_044ecc

| D1 := (D1 & 15) - 1, at least 0; D0 := 1.
	at	0x450ec
R_0450ec:
	moveq	#1,d0
	bra.w	R_044eee
	at	0x450f6
