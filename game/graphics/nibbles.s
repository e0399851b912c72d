| One RGB4 component moved by another's amount, kept within 0..15.

| D1 := (D1 & 15) + (D0 & 15), at most 15; D0 := D0 & 15.
	at	0x44ecc
R_044ecc:
	andi.l	#15,d0
	andi.l	#15,d1
	add.w	d0,d1
	cmpi.w	#15,d1
	bls.b	1f
	moveq	#15,d1
1:	rts

| D1 := (D1 & 15) - (D0 & 15), at least 0; D0 := D0 & 15.
	at	0x44eee
R_044eee:
	andi.l	#15,d0
	andi.l	#15,d1
	sub.w	d0,d1
	bcc.b	1f
	moveq	#0,d1
1:	rts
	at	0x44f10
