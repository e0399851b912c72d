| $6F POKEDATA w16 O, w16 n, bytes(n): copies the n inline bytes to A6+O onwards, so that a script can
| fill its own variables or its header. A count of 0 copies nothing.
	at	0x44cd8
R_044cd8:
	move.w	(a3)+,d0
	lea	0(a6,d0.w),a0
	move.w	(a3)+,d1
	bra.b	2f
1:	move.b	(a3)+,(a0)+
2:	dbra	d1,1b
	rts
