| $29 DIM w16 O, b8 n, b8 L, w16 S1..Sn: writes the descriptor of the array at offset O of the running
| instance's own variables: n (dimensions minus one) at O-1, the element length L at O-2 and the byte
| strides of the indices before the last one at O-4, O-6, ... The elements are left as they are.
	at	0x44af8
R_044af8:
	move.w	(a3)+,d0
	lea	-2(a6,d0.w),a0
	moveq	#0,d1
	move.b	(a3)+,d1
	move.b	d1,1(a0)
	move.b	(a3)+,(a0)
	bra.b	2f
1:	move.w	(a3)+,-(a0)
2:	dbra	d1,1b
	rts
